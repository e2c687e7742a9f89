# Fails when a source of the given folders makes a QString from narrow text itself: text in
# memory is Windows-1252, so only the platform's conversions (TextoQt.h) may turn bytes into a
# QString; Qt's own factories would read them as UTF-8 or Latin-1 and spoil every accent.
# Run as a script: cmake "-DPASTAS=dir1|dir2" [-DCARIMBO=file] -P QStringDeBytes.cmake
string(REPLACE "|" ";" _pastas "${PASTAS}")
set(_achados "")
foreach(_pasta IN LISTS _pastas)
  file(GLOB_RECURSE _fontes "${_pasta}/*.h" "${_pasta}/*.hpp" "${_pasta}/*.cpp")
  foreach(_fonte IN LISTS _fontes)
    # QString::fromUtf8(p), QString::fromLatin1(nome), QString::fromStdString(s), QString("...")
    file(STRINGS "${_fonte}" _linhas
      REGEX "(^|[^A-Za-z0-9_])QString[ \t]*\\([ \t]*\"|QString::from(Utf8|Latin1|Local8Bit|StdString)[ \t]*\\(")
    foreach(_linha IN LISTS _linhas)
      string(STRIP "${_linha}" _linha)
      string(APPEND _achados "\n  ${_fonte}: ${_linha}")
    endforeach()
  endforeach()
endforeach()
if(_achados)
  message(FATAL_ERROR "QString made from narrow text outside the platform (use plat::AnsiParaQString):${_achados}")
endif()
if(CARIMBO)
  file(TOUCH "${CARIMBO}")
endif()
