# The browser build (emcmake cmake -DBC_WEB=ON; scripts/web.sh does it all): the libraries come
# from the prefix scripts/web-libs.sh built, linked by archive path. Emscripten's own -lSDL2 and
# -sUSE_SDL would fetch its network ports instead, and its sysroot's SDL2 CMake files ask for them.
set(BC_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs.sh installed the browser build's libraries")
# The page's icon: the game's own (-DBC_WEB_FAVICON=file.png picks another).
if(NOT BC_WEB_FAVICON)
  set(BC_WEB_FAVICON ${CMAKE_SOURCE_DIR}/packaging/icons/128x128/apps/org.bubblecomb.game.png)
  if(NOT EXISTS ${BC_WEB_FAVICON})
    set(BC_WEB_FAVICON ${CMAKE_SOURCE_DIR}/assets/sprites/bubble_3.png)
  endif()
endif()
set(BC_WEB_EXCLUDE_ASSETS "" CACHE STRING "Asset files (relative to assets/) left out of the page's package")
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "BC_WEB needs emscripten's toolchain: configure with emcmake (see scripts/web.sh)")
endif()
if(NOT EXISTS "${BC_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BC_WEB_PREFIX (${BC_WEB_PREFIX}) holds no libraries: scripts/web-libs.sh builds them")
endif()

function(bc_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${BC_WEB_PREFIX}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${BC_WEB_PREFIX}/include;${BC_WEB_PREFIX}/include/SDL2")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()
bc_web_library(bc_web_z libz.a)
bc_web_library(PNG::PNG libpng16.a bc_web_z)
bc_web_library(SQLite::SQLite3 libsqlite3.a)
bc_web_library(bc_web_freetype libfreetype.a bc_web_z)
bc_web_library(bc_web_ogg libogg.a)
bc_web_library(bc_web_vorbis libvorbis.a bc_web_ogg)
bc_web_library(bc_web_vorbisfile libvorbisfile.a bc_web_vorbis)
bc_web_library(SDL2::SDL2 libSDL2.a)
bc_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2 PNG::PNG)
bc_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2 bc_web_vorbisfile)
bc_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 bc_web_freetype)

# This emscripten's C++ library keeps the coroutine machinery under std::experimental.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)


# Links the game as bubblecomb.html/.js/.wasm/.data with the page, its script and the assets.
function(bc_web_link target)
  set(page ${CMAKE_SOURCE_DIR}/web)
  # SDL's audio calls these from JavaScript; through CMake and ninja a '$' in a flag is lost,
  # so the list goes in a file.
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  set(exclude)
  foreach(pattern IN LISTS BC_WEB_EXCLUDE_ASSETS)
    list(APPEND exclude "SHELL:--exclude-file ${assets}/${pattern}")
  endforeach()
  # The fonts are a third of the download: the page gets copies without hinting (a phone's
  # screen is dense enough) and with only the alphabets a player can type here, Latin to
  # Hebrew plus punctuation, arrows and symbols. Without fonttools the full fonts go in.
  find_program(BC_PYFTSUBSET pyftsubset)
  set(fonts)
  if(BC_PYFTSUBSET)
    file(GLOB font_files RELATIVE ${assets}/fonts ${assets}/fonts/*.ttf)
    foreach(font IN LISTS font_files)
      set(out ${CMAKE_BINARY_DIR}/web-fonts/${font})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
        COMMAND ${BC_PYFTSUBSET} ${assets}/fonts/${font} --unicodes=U+0000-05FF,U+1E00-1FFF,U+2000-2BFF
                --layout-features=* --no-hinting --output-file=${out}
        DEPENDS ${assets}/fonts/${font} COMMENT "Font for the page: ${font}" VERBATIM)
      list(APPEND fonts ${out})
      list(APPEND exclude "SHELL:--exclude-file ${assets}/fonts/${font}" "SHELL:--preload-file ${out}@/assets/fonts/${font}")
    endforeach()
    add_custom_target(${target}_web_fonts DEPENDS ${fonts})
    add_dependencies(${target} ${target}_web_fonts)
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
    "-sEXPORTED_FUNCTIONS=['_main','_bc_web_state','_bc_web_locate']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS']"
    -lidbfs.js
    "SHELL:--shell-file ${page}/shell.html"
    "SHELL:--pre-js ${page}/pre.js"
    ${exclude}
    "SHELL:--preload-file ${assets}@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/shell.html ${page}/pre.js ${fonts})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BC_WEB_FAVICON} $<TARGET_FILE_DIR:${target}>/favicon.png)
endfunction()
