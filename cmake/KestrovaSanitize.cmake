# The sanitizer the whole tree is built with: address (with undefined
# behaviour), thread, or OFF. Build folders made when this was a yes/no
# option keep ON in their cache, which still means address.
set(KESTROVA_SANITIZE OFF CACHE STRING "Sanitizer to build with: address, thread or OFF")
set_property(CACHE KESTROVA_SANITIZE PROPERTY STRINGS OFF address thread)

string(TOUPPER "${KESTROVA_SANITIZE}" krv_sanitize)
if(krv_sanitize MATCHES "^(ON|YES|TRUE|Y|1|ADDRESS)$")
  set(krv_sanitize address)
elseif(krv_sanitize STREQUAL "THREAD")
  set(krv_sanitize thread)
elseif(krv_sanitize MATCHES "^(OFF|NO|FALSE|N|0|)$")
  set(krv_sanitize OFF)
endif()

if(krv_sanitize STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(krv_sanitize STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT krv_sanitize STREQUAL "OFF")
  message(FATAL_ERROR "KESTROVA_SANITIZE must be address, thread or OFF, not '${KESTROVA_SANITIZE}'")
endif()
