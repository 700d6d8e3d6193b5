# cmake --install into a fresh prefix: every file where the desktop looks for it, the menu entry
# and the AppStream description accepted by their validators, and the installed programs run.
foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} is missing: install desktop-file-utils and appstream")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(id com.tessik.Zelmora)
set(expected
  bin/zelmora
  bin/zelmora-cli
  share/applications/${id}.desktop
  share/metainfo/${id}.metainfo.xml
  share/icons/hicolor/scalable/apps/${id}.svg
  share/zelmora/today.bmp
  share/zelmora/workout.bmp
  share/zelmora/food.bmp
  share/zelmora/goals.bmp)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The menu entry starts the program and shows the icon installed beside it.
file(READ ${prefix}/share/applications/${id}.desktop desktop)
foreach(line "Exec=zelmora" "Icon=${id}")
  string(FIND "${desktop}" "\n${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the menu entry lacks ${line}")
  endif()
endforeach()
file(READ ${prefix}/share/metainfo/${id}.metainfo.xml metainfo)
foreach(part "<description>" "<screenshot type=\"default\">" "<image>https://"
             "<launchable type=\"desktop-id\">${id}.desktop</launchable>")
  string(FIND "${metainfo}" "${part}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the metainfo lacks ${part}")
  endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${id}.desktop
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate (${status}):\n${out}")
endif()
# No network: the screenshot's address is not fetched.
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate (${status}):\n${out}")
endif()

foreach(program zelmora zelmora-cli)
  execute_process(COMMAND ${prefix}/bin/${program} --version
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^${program} [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "${program} --version (${status}): ${out}${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
