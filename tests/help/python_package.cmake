# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The Python package kolt_help under pytest, with the interpreter that has
# pytest (Debian's python3-pytest is for /usr/bin/python3). Python loads a
# library built with the sanitizers only with their runtimes preloaded, so
# sanitizer builds run the thread test alone, that way.
set(KOLT_PYTEST_PYTHON)
foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
  execute_process(COMMAND ${candidate} -c "import pytest" RESULT_VARIABLE missing
    OUTPUT_QUIET ERROR_QUIET)
  if(missing EQUAL 0)
    set(KOLT_PYTEST_PYTHON ${candidate})
    break()
  endif()
endforeach()

set(KOLT_PYTHON_TEST_ENVIRONMENT
  KOLT_HELP_LIBRARY=$<TARGET_FILE:kolt_help_shared>
  PYTHONPATH=${PROJECT_SOURCE_DIR}/src/help/python
  PYTHONDONTWRITEBYTECODE=1
  KOLT_BINARY=$<TARGET_FILE:kolt>
  KOLT_HELP_PRINT_DECLARATIONS=$<TARGET_FILE:kolt_help_print_declarations>
  KOLT_TEST_DATA=${CMAKE_CURRENT_LIST_DIR}/../data)

if(NOT KOLT_PYTEST_PYTHON)
  add_test(NAME KoltHelpPython.Pytest
    COMMAND ${CMAKE_COMMAND} -E echo "pytest is missing: install python3-pytest")
  set_tests_properties(KoltHelpPython.Pytest PROPERTIES WILL_FAIL TRUE)
  return()
endif()

if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  if(NOT CMAKE_CXX_FLAGS MATCHES "address")
    return()
  endif()
  set(KOLT_SANITIZER_RUNTIMES)
  foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND KOLT_SANITIZER_RUNTIMES ${found})
  endforeach()
  list(JOIN KOLT_SANITIZER_RUNTIMES ":" KOLT_SANITIZER_PRELOAD)
  add_test(NAME KoltHelpPython.ThreadsUnderAddressSanitizer
    COMMAND ${KOLT_PYTEST_PYTHON} -m pytest -q -p no:cacheprovider
      ${CMAKE_CURRENT_LIST_DIR}/python/test_threads_and_ranges.py)
  # The interpreter's own memory is not the library's: leaks are not checked.
  set_tests_properties(KoltHelpPython.ThreadsUnderAddressSanitizer PROPERTIES ENVIRONMENT
    "${KOLT_PYTHON_TEST_ENVIRONMENT};LD_PRELOAD=${KOLT_SANITIZER_PRELOAD};ASAN_OPTIONS=detect_leaks=0")
  return()
endif()

add_test(NAME KoltHelpPython.Pytest
  COMMAND ${KOLT_PYTEST_PYTHON} -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_LIST_DIR}/python)
set_tests_properties(KoltHelpPython.Pytest PROPERTIES
  ENVIRONMENT "${KOLT_PYTHON_TEST_ENVIRONMENT}")

# pip's install of pyproject.toml into a virtual environment, with Debian's
# python3 and its venv, pip, setuptools and wheel.
foreach(module venv pip setuptools wheel)
  execute_process(COMMAND /usr/bin/python3 -c "import ${module}" RESULT_VARIABLE missing
    OUTPUT_QUIET ERROR_QUIET)
  set(KOLT_PYTHON3_${module} FALSE)
  if(missing EQUAL 0)
    set(KOLT_PYTHON3_${module} TRUE)
  endif()
  kolt_test_needs(KOLT_PYTHON3_${module} "The Python package's pip install test"
    "the Python module ${module} (the Debian package python3-${module})")
endforeach()
if(KOLT_PYTHON3_venv AND KOLT_PYTHON3_pip AND KOLT_PYTHON3_setuptools AND KOLT_PYTHON3_wheel)
  add_test(NAME KoltHelpPython.PipInstallsIntoAVirtualEnvironment
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/python_venv_test.sh ${PROJECT_SOURCE_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/python_venv_test $<TARGET_FILE:kolt>
      $<TARGET_FILE:kolt_help_shared> ${PROJECT_VERSION})
  set_tests_properties(KoltHelpPython.PipInstallsIntoAVirtualEnvironment PROPERTIES TIMEOUT 300)
endif()
