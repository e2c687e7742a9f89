# Fails when a static library needs a symbol that the platform's libraries define.
#   cmake -DNM=<nm> -DARQUIVOS=<a.a|b.a> -DPLATAFORMA=<x.so|y.so> [-DCONSTRUIR=<target> -DPASTA=<build>]
#         -P SimbolosDaPlataforma.cmake
# ARQUIVOS are the library and the static libraries it links; PLATAFORMA the platform's shared
# libraries. With CONSTRUIR the target is built in PASTA first (a planted library for the test).
cmake_minimum_required(VERSION 3.25)

foreach(_v IN ITEMS NM ARQUIVOS PLATAFORMA)
  if(NOT ${_v})
    message(FATAL_ERROR "falta -D${_v}")
  endif()
endforeach()
string(REPLACE "|" ";" ARQUIVOS "${ARQUIVOS}")
string(REPLACE "|" ";" PLATAFORMA "${PLATAFORMA}")

if(CONSTRUIR)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${PASTA}" --target "${CONSTRUIR}"
                  RESULT_VARIABLE _r OUTPUT_VARIABLE _saida ERROR_VARIABLE _saida)
  if(NOT _r EQUAL 0)
    message(FATAL_ERROR "a construção de ${CONSTRUIR} falhou:\n${_saida}")
  endif()
endif()

# The names of the given types in nm's POSIX lines ("name type [value size]"; values are in
# lower case, types in upper case), without repeats.
function(simbolos saida tipos opcoes)
  set(_nomes "")
  foreach(_arquivo IN LISTS ARGN)
    execute_process(COMMAND "${NM}" ${opcoes} --format=posix "${_arquivo}"
                    RESULT_VARIABLE _r OUTPUT_VARIABLE _texto ERROR_VARIABLE _erro)
    if(NOT _r EQUAL 0)
      message(FATAL_ERROR "nm falhou em ${_arquivo}: ${_erro}")
    endif()
    string(REGEX MATCHALL "[^\n ]+ [${tipos}][ \n]" _linhas "${_texto}")
    list(TRANSFORM _linhas REPLACE " ..$" "")
    list(APPEND _nomes ${_linhas})
  endforeach()
  list(REMOVE_DUPLICATES _nomes)
  set(${saida} "${_nomes}" PARENT_SCOPE)
endfunction()

# Strong definitions only: a weak one (an inline function, a template) is the library's own too.
simbolos(_definidos "TDBR" "-D;--defined-only" ${PLATAFORMA})
simbolos(_pedidos "U" "--undefined-only" ${ARQUIVOS})
simbolos(_proprios "TDBRWV" "--defined-only" ${ARQUIVOS})
list(LENGTH _definidos _n)
if(_n EQUAL 0)
  message(FATAL_ERROR "nenhum símbolo definido em ${PLATAFORMA}")
endif()
list(LENGTH _pedidos _n)
if(_n EQUAL 0)
  message(FATAL_ERROR "nenhum símbolo pedido por ${ARQUIVOS}")
endif()

# A name the libraries ask for and define themselves is not asked of the platform.
if(_proprios)
  list(REMOVE_ITEM _pedidos ${_proprios})
endif()
set(_achados "")
foreach(_nome IN LISTS _pedidos)
  if(_nome IN_LIST _definidos)
    list(APPEND _achados "${_nome}")
  endif()
endforeach()

if(_achados)
  find_program(_cxxfilt c++filt)
  set(_lista "")
  foreach(_nome IN LISTS _achados)
    if(_cxxfilt)
      execute_process(COMMAND "${_cxxfilt}" "${_nome}" OUTPUT_VARIABLE _nome OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    string(APPEND _lista "\n  ${_nome}")
  endforeach()
  message(FATAL_ERROR "precisa de símbolos da plataforma:${_lista}")
endif()
list(LENGTH _pedidos _n)
message(STATUS "${_n} símbolos pedidos, nenhum da plataforma")
