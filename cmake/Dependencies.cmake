# The libraries that modules may name in DEPS or USES. All come from packages.txt.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Network PrintSupport Test Widgets)
find_package(Qt6Keychain REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(ZLIB REQUIRED)
# CRC-32 with the processor's carry-less multiply: zlib's own runs at a quarter of its speed, and a start checks the
# saved days of the large markets, some 20 MB each, beside the libraries' loading. Linked from the archive, so that a
# start maps no library more for it.
find_library(DEFLATE_ARCHIVE libdeflate.a REQUIRED)
find_path(DEFLATE_INCLUDE libdeflate.h REQUIRED)
add_library(Deflate INTERFACE)
target_include_directories(Deflate INTERFACE ${DEFLATE_INCLUDE})
target_link_libraries(Deflate INTERFACE ${DEFLATE_ARCHIVE})
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS i18n uc)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# SQLite is the one shared library that the paper broker and the multi-account trading both open: two static copies
# in one process would each keep their own locks and caches over the same files. It is linked from the static archive
# into a library of ours, which calls its own functions directly: the system's would look some 1,500 of them up by name
# at every start.
find_library(SQLITE_ARCHIVE libsqlite3.a REQUIRED)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/SQLiteShared.cpp CONTENT "")
add_library(SQLiteShared SHARED ${PROJECT_BINARY_DIR}/SQLiteShared.cpp)
target_include_directories(SQLiteShared INTERFACE ${SQLite3_INCLUDE_DIRS})
target_link_libraries(SQLiteShared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${SQLITE_ARCHIVE}>" m)

# Spreadsheets, for the baskets' imports and exports: .xlsx read through a zip reader and an XML parser, .xls read,
# .xlsx written.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

# Password hashes: Qt's key derivation takes ten times as long, and a start derives two of them. The library is in
# every process of the program already, through the system's logging library that Qt links.
pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)

# The key compositions of the user's locale and the cursor theme's pictures, which the window system reads at a field's
# first key and at a window's first cursor: read ahead of them, beside the start. Both libraries are in every process
# of the program already, through Qt's window system.
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
pkg_check_modules(XCURSOR REQUIRED IMPORTED_TARGET xcursor)
# Which files hold the faces that the terminal draws with, so that a file that holds several is mapped once. Qt's fonts
# come through it already.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
