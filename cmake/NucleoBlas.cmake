# Runs a test program's free-motion tables under a second BLAS kernel: the environment of the
# suite pins one (OPENBLAS_CORETYPE), and a verdict that hung on the last bits of a kernel's
# arithmetic would differ under another. SkylakeX (what OpenBLAS picks by itself on a processor
# with AVX-512) where the processor has it, else Sandybridge (AVX).
#   cmake -DPROGRAMA=... -DFILTRO=... -DPASTA=... -P NucleoBlas.cmake
file(READ /proc/cpuinfo _cpu)
if(_cpu MATCHES "avx512f")
  set(_nucleo SkylakeX)
elseif(_cpu MATCHES " avx ")
  set(_nucleo Sandybridge)
else()
  set(_nucleo Nehalem)
endif()
set(ENV{OPENBLAS_CORETYPE} "${_nucleo}")
set(ENV{QT_QPA_PLATFORM} offscreen)
message(STATUS "OPENBLAS_CORETYPE=${_nucleo}")
execute_process(COMMAND "${PROGRAMA}" "--gtest_filter=${FILTRO}" WORKING_DIRECTORY "${PASTA}" RESULT_VARIABLE _r)
if(NOT _r EQUAL 0)
  message(FATAL_ERROR "${PROGRAMA} under ${_nucleo}: ${_r}")
endif()
