# Reads the room graph of src/rooms.txt: sets DUGOUT_ROOMS to the rooms in
# their order and DUGOUT_ROOM_<room> to the rooms each stands on.
macro(dugout_read_rooms source_dir)
  file(STRINGS ${source_dir}/src/rooms.txt dugout_room_lines REGEX "^[a-z_]+:")
  set(DUGOUT_ROOMS "")
  foreach(dugout_line ${dugout_room_lines})
    string(REGEX MATCH "^[a-z_]+" dugout_room "${dugout_line}")
    string(REGEX REPLACE "^[a-z_]+:[ ]*" "" dugout_below "${dugout_line}")
    separate_arguments(dugout_below UNIX_COMMAND "${dugout_below}")
    list(APPEND DUGOUT_ROOMS ${dugout_room})
    set(DUGOUT_ROOM_${dugout_room} ${dugout_below})
  endforeach()
endmacro()
