# Writes the files that name installed paths (desktop entries, metainfo;
# the manual pages: manual_pages.cmake) from their templates for one install prefix. The build runs
# it with the configured prefix, for the validators; the install runs it
# again with the prefix it actually uses, so that `cmake --install --prefix`
# (and DESTDIR, which stages the same paths) gets entries that start the
# programs it installed.
#
# In: glinto_prefix, glinto_out, glinto_src, glinto_bindir, glinto_datadir
# (the data folder, relative to the prefix or absolute), GLINTO_GAME_ID,
# GLINTO_EDITOR_ID, PROJECT_VERSION, glinto_po (the translations' folder).

function(glinto_under_prefix var path)
  if(IS_ABSOLUTE "${path}")
    set(${var} "${path}" PARENT_SCOPE)
  else()
    set(${var} "${glinto_prefix}/${path}" PARENT_SCOPE)
  endif()
endfunction()

glinto_under_prefix(GLINTO_BIN_FULL "${glinto_bindir}")
glinto_under_prefix(GLINTO_DATA_FULL "${glinto_datadir}")
# The entries and metainfo are named by the desktop IDs.
foreach(pair "glinto=${GLINTO_GAME_ID}" "glinto-editor=${GLINTO_EDITOR_ID}")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 id)
  configure_file("${glinto_src}/${name}.desktop.in" "${glinto_out}/${id}.desktop" @ONLY)
  configure_file("${glinto_src}/${name}.metainfo.xml.in" "${glinto_out}/${id}.metainfo.xml" @ONLY)
  # The names, comments and descriptions in every language of po/.
  foreach(kind desktop xml)
    set(file "${glinto_out}/${id}.desktop")
    if(kind STREQUAL "xml")
      set(file "${glinto_out}/${id}.metainfo.xml")
    endif()
    execute_process(COMMAND msgfmt --${kind} --template=${file} -d ${glinto_po} -o ${file}.new
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "msgfmt could not put the translations into ${file}")
    endif()
    file(RENAME "${file}.new" "${file}")
  endforeach()
endforeach()
