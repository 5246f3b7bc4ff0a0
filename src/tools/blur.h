// The blur: one in-place pass of a four-neighbour mean over canvas_page.
#pragma once

void blur_canvas();
