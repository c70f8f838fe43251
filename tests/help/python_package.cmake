# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The Python package kolt_help under pytest, with the interpreter that has
# pytest (Debian's python3-pytest is for /usr/bin/python3). Python cannot
# load a library built with the sanitizers, so sanitizer builds leave it out.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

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
  KOLT_HELP_PRINT_LAYOUTS=$<TARGET_FILE:kolt_help_print_layouts>
  KOLT_TEST_DATA=${CMAKE_CURRENT_LIST_DIR}/../data)

if(NOT KOLT_PYTEST_PYTHON)
  add_test(NAME KoltHelpPython.Pytest
    COMMAND ${CMAKE_COMMAND} -E echo "pytest is missing: install python3-pytest")
  set_tests_properties(KoltHelpPython.Pytest PROPERTIES WILL_FAIL TRUE)
  return()
endif()

add_test(NAME KoltHelpPython.Pytest
  COMMAND ${KOLT_PYTEST_PYTHON} -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_LIST_DIR}/python)
set_tests_properties(KoltHelpPython.Pytest PROPERTIES
  ENVIRONMENT "${KOLT_PYTHON_TEST_ENVIRONMENT}")
