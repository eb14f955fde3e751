# The browser build: Emscripten, with SDL2 and Bullet compiled for it by tools/web.sh (their
# prefixes come in as PAWTRAIL_WEB_SDL2 and PAWTRAIL_WEB_BULLET) and the header-only libraries
# from the machine's Debian packages, seen through a folder that holds only them (the machine's
# /usr/include would put its C library before Emscripten's).
set(PAWTRAIL_WEB_SDL2 "" CACHE PATH "SDL2 built for the browser (install prefix)")
set(PAWTRAIL_WEB_BULLET "" CACHE PATH "Bullet built for the browser (lib/ and include/)")
set(PAWTRAIL_WEB_HEADERS "" CACHE PATH "A folder holding nlohmann/ (the JSON library's headers)")

find_package(SDL2 REQUIRED CONFIG PATHS ${PAWTRAIL_WEB_SDL2} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PAWTRAIL_WEB_HEADERS})
set(PAWTRAIL_BULLET_INCLUDE_DIR ${PAWTRAIL_WEB_BULLET}/include)
link_directories(${PAWTRAIL_WEB_BULLET}/lib)

set(PAWTRAIL_CONTENT_DIR /content)
# nlohmann/json reports bad files by throwing, and the content readers catch that.
add_compile_options(-fexceptions)
# Routines are coroutines through std::experimental here (engine/core/coroutine.hpp), which this
# compiler warns is going away; the next one brings <coroutine>.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The module: pawtrail.js and pawtrail.wasm, for our own page (web/index.html) to load; the
# content goes into pawtrail.data, fetched while the module compiles.
function(pawtrail_web_module target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/browser.cpp)
  target_link_options(${target} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createPawtrail -sENVIRONMENT=web
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ENV']"
    "-sEXPORTED_FUNCTIONS=['_main','_pawtrail_back','_pawtrail_stats']"
    # SDL's audio output calls these runtime helpers from its inline JavaScript (their names
    # start with $, so they come from a file rather than through the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/runtime_helpers.json
    --pre-js ${web}/storage.js
    "--preload-file=${PROJECT_SOURCE_DIR}/content@/content")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/storage.js)
endfunction()

# CMake knows no whole-archive link feature for Emscripten; its linker takes the usual flags.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
