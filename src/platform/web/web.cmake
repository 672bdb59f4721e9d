# The browser build (emcmake cmake -DBC_WEB=ON; scripts/web.sh does it all): the libraries come
# from the prefix scripts/web-libs.sh built, linked by archive path. Emscripten's own -lSDL2 and
# -sUSE_SDL would fetch its network ports instead, and its sysroot's SDL2 CMake files ask for them.
set(BC_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs.sh installed the browser build's libraries")
set(BC_WEB_EXCLUDE_ASSETS "" CACHE STRING "Asset files (relative to assets/) left out of the page's package")
# The sprites the main menu does not show: the level list's, the play field's and its effects.
set(BC_WEB_LATE_SPRITES background_game fx_combo_1 fx_combo_2 fx_go fx_ready launcher_barrel launcher_base
    level_current level_locked level_unlocked bubble_0 bubble_1 bubble_2 bubble_3 bubble_4 bubble_5
    bubble_gameover losing_line aim_dot editor_cell)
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


# Size or speed: the wasm's optimisation level. -Oz makes it 9.5 % smaller than -O3 (4 % after
# brotli) and measured no slower, at the start or in the idle menu: the game's own code is a
# small share of a browser frame.
set(BC_WEB_OPTIMIZE "-Oz" CACHE STRING "Optimisation flag for the browser build's code (-O2, -O3, -Os, -Oz)")
string(REGEX REPLACE "-O[0-3sz]" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REGEX REPLACE "-O[0-3sz]" "" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
add_compile_options(${BC_WEB_OPTIMIZE})
add_link_options(${BC_WEB_OPTIMIZE})

# Links the game as bubblecomb.html/.js/.wasm/.data with the page, its script and the assets,
# then lays out the site to serve (bc_web_site).
function(bc_web_link target)
  set(page ${CMAKE_SOURCE_DIR}/web)
  # SDL's audio calls these from JavaScript; through CMake and ninja a '$' in a flag is lost,
  # so the list goes in a file.
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  # The sounds come after the first screen (bc_web_site packs them): the menu needs none of
  # them before the first tap, and browsers hold sound back until then anyway.
  set(exclude "SHELL:--exclude-file ${assets}/sounds")
  foreach(pattern IN LISTS BC_WEB_EXCLUDE_ASSETS)
    list(APPEND exclude "SHELL:--exclude-file ${assets}/${pattern}")
  endforeach()
  # The fonts are a third of the package: the page gets copies without hinting (a phone's
  # screen is dense enough) and with only the characters font-ranges.txt lists (what a player
  # types and what the game writes). Without fonttools the full fonts go in.
  find_program(BC_PYFTSUBSET pyftsubset)
  file(STRINGS ${CMAKE_SOURCE_DIR}/src/platform/web/font-ranges.txt font_ranges REGEX "^U\\+")
  list(JOIN font_ranges "," font_ranges)
  set(fonts)
  if(BC_PYFTSUBSET)
    file(GLOB font_files RELATIVE ${assets}/fonts ${assets}/fonts/*.ttf)
    foreach(font IN LISTS font_files)
      set(out ${CMAKE_BINARY_DIR}/web-fonts/${font})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
        COMMAND ${BC_PYFTSUBSET} ${assets}/fonts/${font}
                --unicodes=${font_ranges}
                --layout-features=* --no-hinting --output-file=${out}
        DEPENDS ${assets}/fonts/${font} COMMENT "Font for the page: ${font}" VERBATIM)
      list(APPEND fonts ${out})
      list(APPEND exclude "SHELL:--exclude-file ${assets}/fonts/${font}" "SHELL:--preload-file ${out}@/assets/fonts/${font}")
    endforeach()
    add_custom_target(${target}_web_fonts DEPENDS ${fonts})
    add_dependencies(${target} ${target}_web_fonts)
  endif()
  # The two painted backdrops are noise for a third of their bytes: the page gets them without
  # it, and the decoder adds the same noise back (tools/pngpack/dither.py checks each pixel).
  # The seeds are the art tool's (tools/artgen/scenery.cpp: the backdrop's seed ^ 0xD17E5); a
  # wrong one only costs size, never a pixel.
  set(sprites)
  set(backdrops "background_menu:0xD29CF" "background_game:0xD7DDB")
  foreach(entry IN LISTS backdrops)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 seed)
    set(out ${CMAKE_BINARY_DIR}/web-sprites/${name}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-sprites
      COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/pngpack/dither.py --seed ${seed} --amount 1.2
              ${assets}/sprites/${name}.png ${out}
      DEPENDS ${assets}/sprites/${name}.png ${CMAKE_SOURCE_DIR}/tools/pngpack/dither.py
              ${CMAKE_SOURCE_DIR}/tools/pngpack/pngpack.py
      COMMENT "Backdrop for the page: ${name}.png" VERBATIM)
    list(APPEND sprites ${out})
  endforeach()
  # What the main menu does not show comes after the first screen (bc_web_site packs it); the
  # first package holds a transparent stand-in of each, of the same size, until it is there.
  set(standins)
  foreach(name IN LISTS BC_WEB_LATE_SPRITES)
    set(out ${CMAKE_BINARY_DIR}/web-standins/${name}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-standins
      COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/pngpack/standin.py ${assets}/sprites/${name}.png ${out}
      DEPENDS ${assets}/sprites/${name}.png ${CMAKE_SOURCE_DIR}/tools/pngpack/standin.py
      COMMENT "Stand-in for the page: ${name}.png" VERBATIM)
    list(APPEND standins ${out})
  endforeach()
  file(GLOB sprite_files RELATIVE ${assets}/sprites ${assets}/sprites/*.png)
  foreach(file IN LISTS sprite_files)
    get_filename_component(name ${file} NAME_WE)
    if(name IN_LIST BC_WEB_LATE_SPRITES)
      set(first ${CMAKE_BINARY_DIR}/web-standins/${name}.png)
    elseif("${CMAKE_BINARY_DIR}/web-sprites/${name}.png" IN_LIST sprites)
      set(first ${CMAKE_BINARY_DIR}/web-sprites/${name}.png)
    else()
      continue()
    endif()
    list(APPEND exclude "SHELL:--exclude-file ${assets}/sprites/${file}" "SHELL:--preload-file ${first}@/assets/sprites/${file}")
  endforeach()
  add_custom_target(${target}_web_sprites DEPENDS ${sprites} ${standins})
  add_dependencies(${target} ${target}_web_sprites)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
    "-sEXPORTED_FUNCTIONS=['_main','_bc_web_state','_bc_web_locate','_bc_web_assets_arrived','_bc_web_covered','_bc_web_wake','_bc_web_idle','_malloc']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS']"
    -lidbfs.js
    "SHELL:--shell-file ${page}/shell.html"
    "SHELL:--pre-js ${page}/pre.js"
    ${exclude}
    "SHELL:--preload-file ${assets}@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/shell.html ${page}/pre.js ${fonts} ${sprites} ${standins})
  bc_web_site(${target})
endfunction()

# The site to serve, in site/: every file but the page and the service worker named by its
# content hash, each with .br and .gz copies beside it, the late sounds package, the manifest
# and its icons (scripts/web-site.py). Effects go as Ogg Vorbis (a seventh of the WAV files);
# the music is Ogg already.
function(bc_web_site target)
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  set(page ${CMAKE_SOURCE_DIR}/web)
  find_program(BC_OGGENC oggenc REQUIRED)
  find_program(BC_PYTHON3 python3 REQUIRED)
  file(GLOB sounds RELATIVE ${assets} ${assets}/sounds/*)
  set(late)
  foreach(sound IN LISTS sounds)
    get_filename_component(stem ${sound} NAME_WE)
    if(sound MATCHES "\\.wav$" AND EXISTS ${assets}/sounds/${stem}.ogg)
      continue()  # a PCM copy of an Ogg file (the desktop's music)
    elseif(sound MATCHES "\\.wav$")
      set(out ${CMAKE_BINARY_DIR}/web-sounds/${stem}.ogg)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-sounds
        COMMAND ${BC_OGGENC} --quiet -q 3 --serial 1 -o ${out} ${assets}/${sound}
        DEPENDS ${assets}/${sound} COMMENT "Effect for the page: ${stem}.ogg" VERBATIM)
      list(APPEND late "sounds/${stem}.ogg=${out}")
    else()
      list(APPEND late "${sound}=${assets}/${sound}")
    endif()
  endforeach()
  # The sprites the menu does not show, fetched first (the player may head for a level soon).
  set(late_sprites)
  foreach(name IN LISTS BC_WEB_LATE_SPRITES)
    if(name MATCHES "^background_")  # a backdrop: without its noise (bc_web_link)
      list(APPEND late_sprites "sprites/${name}.png=${CMAKE_BINARY_DIR}/web-sprites/${name}.png")
    else()
      list(APPEND late_sprites "sprites/${name}.png=${assets}/sprites/${name}.png")
    endif()
  endforeach()
  set(late_files ${late} ${late_sprites})
  list(TRANSFORM late_files REPLACE "^[^=]*=" "")
  set(site ${CMAKE_BINARY_DIR}/site)
  set(templates ${page}/sw.js ${page}/manifest.webmanifest ${page}/icons/icon-192.png ${page}/icons/icon-512.png
      ${page}/icons/icon-maskable-192.png ${page}/icons/icon-maskable-512.png)
  set(favicon ${CMAKE_SOURCE_DIR}/packaging/icons/128x128/apps/org.bubblecomb.game.png)
  add_custom_command(OUTPUT ${site}/bubblecomb.html
    COMMAND ${BC_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web-site.py --build ${CMAKE_BINARY_DIR}
            --web ${page} --favicon ${favicon} --out ${site} --late-sprites ${late_sprites} --late ${late}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/scripts/web-site.py ${templates} ${favicon} ${late_files}
    COMMENT "The site to serve: ${site}" VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS ${site}/bubblecomb.html)
endfunction()
