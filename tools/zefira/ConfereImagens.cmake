# Regenerates the pictures into SAIDA and compares the value maps with the committed ones.
file(REMOVE_RECURSE "${SAIDA}")
execute_process(COMMAND "${GERADOR}" "${DADOS}" "${SAIDA}" RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the generator failed (${r})")
endif()
foreach(nome mapa_gradiente.bmp zfr_vatval.bmp zfr_vbtval.bmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SAIDA}/${nome}" "${GUARDADAS}/${nome}"
                  RESULT_VARIABLE diferente)
  if(NOT diferente EQUAL 0)
    message(FATAL_ERROR "${nome} differs from what the tables give: regenerate the pictures")
  endif()
endforeach()
