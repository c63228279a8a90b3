# The browser build (configured with emcmake): the same game on WebGL 2, the page's input, the toolchain's
# OpenAL and the browser's own storage for the players' files. It builds the program only; the tests of the
# game run in the native build, and the browser tests load this build's page (tests/web).

# The toolchain's C++ library lacks a few C++20 names the game uses; the smallest shims stand in, for this
# build only.
set(SB_WEB_COMPAT ${CMAKE_SOURCE_DIR}/src/platform/backends/web/compat)
# The game throws and catches at its readers and writers: exceptions are on. Its timed routines hand over
# from one to the next by tail calls. Both are WebAssembly features every current browser has.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
add_compile_options(-Wall -Wextra -Wno-deprecated-experimental-coroutine -include ${SB_WEB_COMPAT}/sb_web_compat.hpp)
include_directories(BEFORE SYSTEM ${SB_WEB_COMPAT})

# GLM and stb are header-only: taken from the system's headers, through a folder of their own so that nothing
# else of the system's include folder reaches the browser build.
set(SB_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${SB_WEB_SYSINC})
foreach(lib glm stb)
  if(NOT EXISTS ${SB_WEB_SYSINC}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${SB_WEB_SYSINC}/${lib} SYMBOLIC)
  endif()
endforeach()

# The read-only data, preloaded into the page as "/data": the folders of data/ (the levels, the languages and
# whatever else the game reads there) and the font, copied from the system font package.
set(SB_WEB_DATA_ARGS)
file(GLOB SB_DATA_ENTRIES RELATIVE ${CMAKE_SOURCE_DIR}/data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
foreach(entry ${SB_DATA_ENTRIES})
  # The simulated children's profiles are a developer's tool, not the game's.
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/data/${entry} AND NOT entry STREQUAL "sim")
    list(APPEND SB_WEB_DATA_ARGS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/${entry}@/data/${entry}")
  endif()
endforeach()
set(SB_FONT_SRC /usr/share/fonts/truetype/andika/Andika-Regular.ttf)
if(EXISTS ${SB_FONT_SRC})
  list(APPEND SB_WEB_DATA_ARGS "SHELL:--preload-file ${SB_FONT_SRC}@/data/fonts/Andika-Regular.ttf")
endif()

file(GLOB_RECURSE SB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER SB_PLATFORM_SOURCES EXCLUDE REGEX ".*/backends/sdl/.*")
list(FILTER SB_PLATFORM_SOURCES EXCLUDE REGEX ".*/render/FontFaceFreetype\\.cpp$")
add_library(sbplatform STATIC ${SB_PLATFORM_SOURCES})
target_include_directories(sbplatform PUBLIC src)
target_include_directories(sbplatform SYSTEM PUBLIC ${SB_WEB_SYSINC} ${SB_WEB_SYSINC}/stb)
# The page's data folder is "/data"; the players' folder "/save" lives in the browser's storage.
target_compile_definitions(sbplatform PUBLIC GLM_FORCE_LEFT_HANDED SB_DEFAULT_DATA_DIR="/data"
                                             SB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SB_WEB=1)

file(GLOB_RECURSE SB_GAME_SOURCES CONFIGURE_DEPENDS
     src/core/*.cpp src/editor/*.cpp src/scoring/*.cpp src/progress/*.cpp src/playerselect/*.cpp
     src/rewards/*.cpp src/graph/*.cpp src/guidance/*.cpp src/camera/*.cpp src/presentation/*.cpp
     src/scenes/*.cpp src/art/*.cpp)
add_library(sbgame STATIC ${SB_GAME_SOURCES} src/app/empty.cpp)
target_link_libraries(sbgame PUBLIC sbplatform)

file(GLOB SB_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER SB_APP_SOURCES EXCLUDE REGEX ".*/(main|empty)\\.cpp$")
add_library(sbapp STATIC ${SB_APP_SOURCES} src/app/empty.cpp)
target_link_libraries(sbapp PUBLIC sbgame)
target_compile_definitions(sbapp PRIVATE SB_VERSION="${PROJECT_VERSION}")

add_executable(starblocks src/app/main.cpp)
target_link_libraries(starblocks PRIVATE sbapp)
set(SB_WEB_LINK
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=['FS','callMain','addRunDependency','removeRunDependency']
    -lidbfs.js -lopenal
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    ${SB_WEB_DATA_ARGS})
target_link_options(starblocks PRIVATE ${SB_WEB_LINK})
set_target_properties(starblocks PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

# The page and its small server sit beside the program.
foreach(f index.html serve.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
endforeach()
