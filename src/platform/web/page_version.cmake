# Writes the service worker of the page in SITE: TEMPLATE with the list of
# the page's FILES and a version named from their contents, so that every
# build whose files differ gets a cache of its own.
#
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DFILES="a;b" -P page_version.cmake
set(contents "")
set(KUREL_PAGE_FILES "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  if(KUREL_PAGE_FILES)
    string(APPEND KUREL_PAGE_FILES ", ")
  endif()
  string(APPEND KUREL_PAGE_FILES "'${name}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 KUREL_PAGE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
