# The libraries that modules may name in DEPS or USES. All come from packages.txt.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Network PrintSupport Test Widgets)
find_package(Qt6Keychain REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS i18n uc)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# SQLite is linked into the one library that uses it: its own calls are then bound as that library is linked, rather
# than the thousand of them looked up by name at each start. A second user would need a library of its own around it.
find_library(SQLITE_ARCHIVE libsqlite3.a REQUIRED)
add_library(SQLiteInside INTERFACE)
target_include_directories(SQLiteInside INTERFACE ${SQLite3_INCLUDE_DIRS})
target_link_libraries(SQLiteInside INTERFACE ${SQLITE_ARCHIVE} m)
target_link_options(SQLiteInside INTERFACE LINKER:--exclude-libs,libsqlite3.a)

# Spreadsheets, for the baskets' imports and exports: .xlsx read through a zip reader and an XML parser, .xls read,
# .xlsx written.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
