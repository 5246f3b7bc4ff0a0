"""scripts/serve-web.sh: the page served on the loopback, on the port given
(8380 unless another), from the folder given; a port out of range refused.

Environment (ctest sets it): KUREL_WEB_SITE, the page's folder.
"""

import os
import socket
import subprocess
import sys
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "scripts", "serve-web.sh")
SITE = os.environ["KUREL_WEB_SITE"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def served(arguments, port):
    """The page's index.html as the script serves it with these arguments."""
    server = subprocess.Popen([SCRIPT, *arguments], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        deadline = time.monotonic() + 10
        while True:
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/index.html" % port, timeout=2) as reply:
                    return reply.read()
            except OSError:
                if time.monotonic() > deadline or server.poll() is not None:
                    raise AssertionError("nothing served on port %d: %s" % (port, server.stdout.read()))
                time.sleep(0.05)
    finally:
        server.terminate()
        server.wait(10)


def main():
    with open(os.path.join(SITE, "index.html"), "rb") as f:
        page = f.read()
    port = free_port()
    for arguments in ([str(port), SITE], [SITE, str(port)]):
        assert served(arguments, port) == page, "serve-web.sh %s serves the page" % " ".join(arguments)
    refused = subprocess.run([SCRIPT, "70000", SITE], capture_output=True, text=True)
    assert refused.returncode == 2 and "70000" in refused.stderr, refused
    print("ok")


if __name__ == "__main__":
    sys.exit(main())
