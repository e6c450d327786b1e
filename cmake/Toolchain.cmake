# How every source file is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Every char text in the running program is GBK. GB18030 is its superset; plain GBK fails inside <chrono>.
add_compile_options(-fexec-charset=GB18030 -fPIC -fno-semantic-interposition)
add_compile_options(-Wall -Wextra -Werror -Woverloaded-virtual -Wno-missing-field-initializers)
# GCC 12 raises these inside the standard library on correct code, and only at some optimisation levels.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread
                    -Wno-array-bounds)
add_link_options(-fuse-ld=mold LINKER:--no-undefined)
# A shared library keeps its table of dynamic entries in read-only pages, which lld can do and mold cannot: the loader
# reads that table first, and where it lay at the head of the writable pages, the system mapped them all read-only
# with it, so that each relocation's first write to one copied the page and flushed the address caches of every
# processor that runs one of our threads. Now a relocation's write is the first touch of its page.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-fuse-ld=lld$<SEMICOLON>LINKER:-z,rodynamic>)
# A library refers to its own functions and data directly, so that loading it does not look them up by name.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic>)
include_directories(src)

# Paths are made relative to the checkout, so that clones and worktrees share one cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
      CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  add_compile_options(-fpch-preprocess)
endif()
