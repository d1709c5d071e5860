# The same sources as 64-bit Windows programs (build/win64), for running the Windows tests on
# machines whose kernel cannot execute 32-bit code and so cannot run 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
