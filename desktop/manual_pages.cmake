# Writes the manual pages from their templates: the synopsis and the options
# come from the programs' option tables (written by glinto_manual), the
# data folder from the install prefix. The build runs it for the configured
# prefix, the install again for the prefix it uses.
#
# In: glinto_prefix, glinto_out, glinto_src, glinto_datadir, glinto_manual_dir.

if(IS_ABSOLUTE "${glinto_datadir}")
  set(GLINTO_DATA_FULL "${glinto_datadir}")
else()
  set(GLINTO_DATA_FULL "${glinto_prefix}/${glinto_datadir}")
endif()
foreach(name glinto glinto-editor)
  foreach(part synopsis options)
    string(TOUPPER "GLINTO_${part}" var)
    file(READ "${glinto_manual_dir}/${name}.${part}" ${var})
    # The template's own line ends the text.
    string(REGEX REPLACE "\n$" "" ${var} "${${var}}")
  endforeach()
  configure_file("${glinto_src}/${name}.6.in" "${glinto_out}/${name}.6" @ONLY)
endforeach()
