# Every third-party library the project uses, found once here. The Debian
# packages that provide them are listed in scripts/install-deps.sh.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(RapidJSON QUIET)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle hogweed)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# Text order (Bulgarian collation) of the value model.
find_package(ICU REQUIRED COMPONENTS uc i18n)
# Boost.Beast and Boost.Asio are header-only. Their headers are included only
# in .cpp files (platform/web, the command channel, the simulator): a
# translation unit that includes them takes seconds to compile.
find_package(Boost 1.81 REQUIRED)
add_library(boost_beast INTERFACE)
target_link_libraries(boost_beast INTERFACE Boost::headers OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
target_compile_definitions(boost_beast INTERFACE BOOST_ASIO_NO_DEPRECATED)
if(KAVET_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The configuration editor's window and its tests (QTest).
if(KAVET_EDITOR)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
endif()
