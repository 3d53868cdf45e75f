# Fails unless the templates KEPT and FRESH hold the same texts, each of each
# in the other: cmake -DMSGCMP=... -DKEPT=... -DFRESH=... -P this
foreach(pair "${KEPT};${FRESH}" "${FRESH};${KEPT}")
  list(GET pair 0 have)
  list(GET pair 1 want)
  execute_process(COMMAND ${MSGCMP} --use-untranslated ${have} ${want} RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "${have} lacks texts of ${want}; `cmake --build build --target translations` "
                        "refreshes po/:\n${said}")
  endif()
endforeach()
