# Every third-party library the programs use, found once here and exposed as targets.
find_package(Qt6 6.4 REQUIRED COMPONENTS
  Core Gui Widgets Network WebSockets Multimedia MultimediaWidgets Concurrent
  Core5Compat Svg Sql WebEngineWidgets WebChannel NetworkAuth Test DBus)
find_package(OpenSSL 3 REQUIRED)
# Key images are written straight through libjpeg (keyimages/keyjpegwriter).
find_package(JPEG REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Key images in PNG are compressed through libdeflate (keyimages/keypngwriter).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The desktop's font configuration, read while the application object is made (os/systemfonts).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(X11LIBS REQUIRED IMPORTED_TARGET x11 xtst xi xext)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(FFTW REQUIRED IMPORTED_TARGET fftw3f)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswscale libswresample)

# What nothing before the window calls loads on first use (cmake/TrevixLazyLibraries.cmake).
include(TrevixLazyLibraries)
trevix_lazy_imported(PkgConfig::FFMPEG)
trevix_lazy_imported(PkgConfig::LIBCURL)
trevix_lazy_imported(PkgConfig::LIBZIP)
trevix_lazy_imported(PkgConfig::LIBARCHIVE)
trevix_lazy_imported(PkgConfig::FFTW)
trevix_lazy_imported(PkgConfig::LIBSECRET secret-1)
trevix_lazy_imported(PkgConfig::HIDAPI)
trevix_lazy_imported(PkgConfig::LIBUSB)
trevix_lazy_imported(PkgConfig::LIBDEFLATE)
trevix_lazy_imported(PkgConfig::X11LIBS Xtst)
trevix_lazy_imported(PkgConfig::LIBJPEG)

# Debian's cpp-httplib is split: the header declares, libcpp-httplib holds the code.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(trevix_httplib INTERFACE)
target_include_directories(trevix_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(trevix_httplib INTERFACE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
