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
