# Makes the translation template, rainlap.pot: the texts the game marks for
# translation in src/ (by the macros src/app/Translation.h defines), then the
# menu entry's and the metainfo's. Run by the build into the build tree, for
# the tests to compare the catalogues with, and by the `translations` target
# into po/, which then brings every catalogue in po/LINGUAS up to date with it:
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -DBUGS=... [-DMERGE=ON] -P Extract.cmake
# References name the file alone, without a line, so that the template and the
# catalogues change only when a text does.
foreach(tool xgettext msgcat msgmerge)
  find_program(_${tool} ${tool} REQUIRED)
endforeach()
# gettext's own ITS rules for AppStream, which the appstream package also carries.
find_file(_metainfo_its metainfo.its REQUIRED
          PATHS /usr/share/gettext/its /usr/share/gettext-0.21/its /usr/share/gettext-0.22/its NO_DEFAULT_PATH)

file(GLOB_RECURSE _code RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT _code)
get_filename_component(_work ${OUTPUT} DIRECTORY)
set(_parts ${_work}/code.pot ${_work}/desktop.pot ${_work}/metainfo.pot)
set(_common --from-code=UTF-8 --add-location=file --add-comments=TRANSLATORS: --package-name=Rainlap
            --package-version=${VERSION} --msgid-bugs-address=${BUGS} "--copyright-holder=The Rainlap developers")
function(extract)
  execute_process(COMMAND ${_xgettext} ${_common} ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "xgettext ${ARGN} failed")
  endif()
endfunction()
extract(--language=C++ --keyword= --keyword=TR --keyword=TR_IN:1c,2 --keyword=TR_MARK --keyword=TR_MARK_IN:1c,2
        --keyword=TR_FORMAT --flag=TR_FORMAT:1:c-format -o ${_work}/code.pot ${_code})
extract(--language=Desktop -o ${_work}/desktop.pot packaging/rainlap.desktop.in)
extract(--its=${_metainfo_its} -o ${_work}/metainfo.pot packaging/rainlap.metainfo.xml.in)
execute_process(COMMAND ${_msgcat} --use-first -o ${OUTPUT} ${_parts} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msgcat failed")
endif()
file(REMOVE ${_parts})

if(MERGE)
  file(STRINGS ${SOURCE_DIR}/po/LINGUAS _languages REGEX "^[^#]")
  foreach(language IN LISTS _languages)
    execute_process(COMMAND ${_msgmerge} --quiet --update --backup=none --add-location=file
                            ${SOURCE_DIR}/po/${language}.po ${OUTPUT} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "msgmerge ${language}.po failed")
    endif()
  endforeach()
endif()
