#pragma once

// Sets what every test may read from the environment: DASHVIEW_SOURCE_DIR and
// DASHVIEW_BINARY_DIR (the build's tools are under DASHVIEW_BINARY_DIR/tools), SDL's dummy
// audio driver, and, for widget tests without OpenGL, Qt's offscreen platform. Values the
// caller's environment already holds are kept.
void setUpTestEnvironment(bool offscreen);
