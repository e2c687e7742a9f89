# Fails when a source of the given folders includes a Qt header: the model and the code
# shared by every deliverable know no toolkit, so they build and test without one.
# Run as a script: cmake "-DPASTAS=dir1|dir2" [-DCARIMBO=file] -P SemQt.cmake
string(REPLACE "|" ";" _pastas "${PASTAS}")
set(_achados "")
foreach(_pasta IN LISTS _pastas)
  file(GLOB_RECURSE _fontes "${_pasta}/*.h" "${_pasta}/*.hpp" "${_pasta}/*.cpp")
  foreach(_fonte IN LISTS _fontes)
    # <QWidget>, <QtCore/QString>, "QDialog", <qglobal.h>, ...
    file(STRINGS "${_fonte}" _linhas
      REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/)?(Q[A-Za-z]*|q[a-z_]+\\.h)[>\"]")
    foreach(_linha IN LISTS _linhas)
      string(STRIP "${_linha}" _linha)
      list(APPEND _achados "${_fonte}: ${_linha}")
    endforeach()
  endforeach()
endforeach()
if(_achados)
  list(JOIN _achados "\n  " _texto)
  message(FATAL_ERROR "Qt header included where no toolkit belongs:\n  ${_texto}")
endif()
if(CARIMBO)
  file(TOUCH "${CARIMBO}")
endif()
