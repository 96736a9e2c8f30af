# Shared build helpers: sanitizer flags, warnings, and per-folder targets that
# pick up their sources by glob so that adding a file needs no CMake edit.

function(inventory_apply_sanitizer)
  if(INVENTORY_SANITIZE STREQUAL "address")
    set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  elseif(INVENTORY_SANITIZE STREQUAL "thread")
    set(flags -fsanitize=thread -fno-omit-frame-pointer)
    # g++ warns that TSan cannot see std::atomic_thread_fence (used inside
    # Boost.Asio); the fences there are paired with atomics TSan does see.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      add_compile_options(-Wno-tsan)
    endif()
  elseif(INVENTORY_SANITIZE STREQUAL "")
    return()
  else()
    message(FATAL_ERROR "INVENTORY_SANITIZE must be empty, address or thread")
  endif()
  add_compile_options(${flags})
  add_link_options(${flags})
endfunction()

# A library's calls to its own functions bind inside it: nothing interposes
# them, so they need not go through the PLT and may be inlined.
function(inventory_local_binding target)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

function(inventory_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(INVENTORY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# inventory_shared_library(<target> DIR <folder> [DEPS <libs...>] [PRIVATE_DEPS <libs...>])
# Sources: <folder>/src/*.cpp (recursive); public headers: <folder>/include.
function(inventory_shared_library target)
  cmake_parse_arguments(ARG "" "DIR;OUTPUT_NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/src/*.cpp)
  if(NOT sources)
    return()  # a layer not written yet
  endif()
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${ARG_DIR}/include PRIVATE ${ARG_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  inventory_warnings(${target})
  inventory_local_binding(${target})
endfunction()
