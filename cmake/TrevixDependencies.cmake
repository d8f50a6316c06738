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
# The Debian package of each such library, by its name (lib<name>.so): a library that cannot
# be loaded is named to the user with the package that installs it.
set(TREVIX_LAZY_PACKAGES
  avformat=libavformat59 avcodec=libavcodec59 avutil=libavutil57 swscale=libswscale6
  swresample=libswresample4 curl=libcurl4 zip=libzip4 archive=libarchive13
  fftw3f=libfftw3-single3 secret-1=libsecret-1-0 hidapi-hidraw=libhidapi-hidraw0
  usb-1.0=libusb-1.0-0 deflate=libdeflate0 jpeg=libjpeg62-turbo sqlite3=libsqlite3-0
  udev=libudev1 pulse=libpulse0 Xtst=libxtst6 Xi=libxi6 crypto=libssl3
  cpp-httplib=libcpp-httplib0.11)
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
trevix_lazy_imported(PkgConfig::LIBJPEG)
# The SQLite calls of our own (Qt's SQLite driver, loaded on a worker at the start, brings the
# library with it), the hot-plug monitor's libudev, the volume control's libpulse and the
# input hook's probe in libXi: each library is one a lookup of every other would walk past.
trevix_lazy_imported(PkgConfig::SQLITE3)
trevix_lazy_imported(PkgConfig::UDEV)
trevix_lazy_imported(PkgConfig::PULSE)
trevix_lazy_imported(PkgConfig::X11LIBS Xtst Xi)
# libcrypto (the account's signatures, the package and settings ciphers, certificate checks):
# the areas link trevix_crypto, not OpenSSL::Crypto. Its functions only: the program reads
# none of its variables.
add_library(trevix_crypto INTERFACE)
if(TREVIX_LAZY_LIBRARIES)
  trevix_lazy_package(crypto crypto_package)
  trevix_lazy_library(trevix_lazy_crypto LIBRARY ${OPENSSL_CRYPTO_LIBRARY} PACKAGE ${crypto_package})
  target_include_directories(trevix_crypto SYSTEM INTERFACE ${OPENSSL_INCLUDE_DIR})
  target_link_libraries(trevix_crypto INTERFACE trevix_lazy_crypto)
else()
  target_link_libraries(trevix_crypto INTERFACE OpenSSL::Crypto)
endif()

# Debian's cpp-httplib is split: the header declares, libcpp-httplib holds the code.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Loaded on first use as well (the MCP server listens after the window), and with it OpenSSL's
# libssl and brotli's encoder, which only it brings. Only the library's own functions get stubs:
# it also exports the standard library's template code it instantiated, of which the program
# keeps its own copies. A class of ours derived from one of its classes is compiled without
# type information (mcp/mcphttpserver.cpp): that of the base class is data in the library.
trevix_lazy_imported(PkgConfig::HTTPLIB ONLY "^_ZNK?7httplib")
add_library(trevix_httplib INTERFACE)
target_include_directories(trevix_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(trevix_httplib INTERFACE PkgConfig::HTTPLIB)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
