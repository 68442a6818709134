# The game's data beside the programs, in ${CMAKE_BINARY_DIR}: data/ holds
# the authored text of content/ and what the generators in tools/ write
# (pictures, fonts, sounds, music); krv.pak packs all of it under the names
# the lists use ('\' between folders). The loading picture and the window
# icon come out as sources the program compiles in: KRV_EMBED_SOURCES.
set(krv_data_dir ${CMAKE_BINARY_DIR}/data)
set(krv_embed_dir ${CMAKE_BINARY_DIR}/embed)
set(krv_pack_names "")
set(krv_data_files "")

# Adds data-relative files to the pack's names and the target's outputs.
macro(krv_data_add)
  foreach(relative ${ARGN})
    string(REPLACE "/" "\\" packed "data/${relative}")
    string(APPEND krv_pack_names "${packed}\n")
    list(APPEND krv_data_files ${krv_data_dir}/${relative})
  endforeach()
endmacro()

file(GLOB_RECURSE krv_content_files RELATIVE ${CMAKE_SOURCE_DIR}/content CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/*)
list(SORT krv_content_files)
foreach(relative IN LISTS krv_content_files)
  get_filename_component(folder ${krv_data_dir}/${relative} DIRECTORY)
  add_custom_command(OUTPUT ${krv_data_dir}/${relative}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/${relative} ${krv_data_dir}/${relative}
    DEPENDS ${CMAKE_SOURCE_DIR}/content/${relative} VERBATIM)
  krv_data_add(${relative})
endforeach()

set(krv_font_files "")
foreach(font fontnrml fontsmll fontnumbers fontcombos)
  list(APPEND krv_font_files fnt/${font}.tga fnt/${font}.fnt)
endforeach()
set(krv_sound_files sfx/menuclick.wav sfx/menutick.wav sfx/match.wav sfx/nomove.wav sfx/winlevel.wav
  sfx/fwstart.wav sfx/fwexplode.wav menu.ogg music.ogg)
set(krv_picture_files gfx/brik.tga gfx/menu.tga gfx/tuto.tga gfx/awrd.tga gfx/game.tga gfx/maps.tga gfx/ends.tga)

list(TRANSFORM krv_font_files PREPEND ${krv_data_dir}/ OUTPUT_VARIABLE outputs)
add_custom_command(OUTPUT ${outputs} COMMAND gen_fonts ${krv_data_dir} DEPENDS gen_fonts
  COMMENT "Drawing the game's fonts" VERBATIM)
list(TRANSFORM krv_sound_files PREPEND ${krv_data_dir}/ OUTPUT_VARIABLE outputs)
add_custom_command(OUTPUT ${outputs} COMMAND gen_audio ${krv_data_dir} $<TARGET_FILE:ogg_encode>
  DEPENDS gen_audio ogg_encode COMMENT "Making the game's sounds and music" VERBATIM)
list(TRANSFORM krv_picture_files PREPEND ${krv_data_dir}/ OUTPUT_VARIABLE outputs)
# The map is drawn where the city table puts the cities.
add_custom_command(OUTPUT ${outputs} ${krv_embed_dir}/loading.tga ${krv_embed_dir}/icon.tga
  COMMAND gen_art ${krv_data_dir} ${krv_embed_dir} DEPENDS gen_art ${krv_data_dir}/cities.dat
  COMMENT "Drawing the game's pictures" VERBATIM)
krv_data_add(${krv_font_files} ${krv_sound_files} ${krv_picture_files})

set(KRV_EMBED_SOURCES ${krv_embed_dir}/LoadingPicture.cpp ${krv_embed_dir}/WindowIcon.cpp)
add_custom_command(OUTPUT ${krv_embed_dir}/LoadingPicture.cpp
  COMMAND embed_bytes ${krv_embed_dir}/loading.tga ${krv_embed_dir}/LoadingPicture.cpp kLoadingPicture
    game/EmbeddedPictures.h
  DEPENDS embed_bytes ${krv_embed_dir}/loading.tga VERBATIM)
add_custom_command(OUTPUT ${krv_embed_dir}/WindowIcon.cpp
  COMMAND embed_bytes ${krv_embed_dir}/icon.tga ${krv_embed_dir}/WindowIcon.cpp kWindowIcon game/EmbeddedPictures.h
  DEPENDS embed_bytes ${krv_embed_dir}/icon.tga VERBATIM)

file(WRITE ${CMAKE_BINARY_DIR}/krv.lst.new "${krv_pack_names}")
configure_file(${CMAKE_BINARY_DIR}/krv.lst.new ${CMAKE_BINARY_DIR}/krv.lst COPYONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/krv.pak
  COMMAND krvpak build ${CMAKE_BINARY_DIR}/krv.pak ${CMAKE_BINARY_DIR} @${CMAKE_BINARY_DIR}/krv.lst
  DEPENDS krvpak ${krv_data_files} ${CMAKE_BINARY_DIR}/krv.lst COMMENT "Packing the game's data" VERBATIM)

add_custom_target(krv_data ALL DEPENDS ${krv_data_files} ${CMAKE_BINARY_DIR}/krv.pak ${KRV_EMBED_SOURCES})
