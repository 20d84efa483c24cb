# OpenCV core and imgproc as the independent oracle of the tests and the
# peer of the benchmarks. Debian's library packages ship neither a CMake
# package file nor a pkg-config file, so the pieces are found directly.
include_guard(GLOBAL)
find_path(OPENCV_ORACLE_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4
  REQUIRED)
find_library(OPENCV_ORACLE_CORE opencv_core REQUIRED)
find_library(OPENCV_ORACLE_IMGPROC opencv_imgproc REQUIRED)
add_library(opencv_oracle INTERFACE IMPORTED GLOBAL)
target_include_directories(opencv_oracle INTERFACE ${OPENCV_ORACLE_INCLUDE_DIR})
target_link_libraries(opencv_oracle INTERFACE
  ${OPENCV_ORACLE_IMGPROC} ${OPENCV_ORACLE_CORE})
