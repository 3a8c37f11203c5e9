# ostrel_embed_file(OUT_VAR INPUT <file or empty> NAMESPACE <ns> FUNCTION <fn> [DEPENDS ...]):
# generates a C++ source defining `std::string_view <ns>::<fn>()` with the file's bytes and puts
# its path in OUT_VAR. An empty INPUT embeds no bytes.
function(ostrel_embed_file out_var)
  cmake_parse_arguments(E "" "INPUT;NAMESPACE;FUNCTION;NAME" "DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${E_NAME}.cpp)
  if(E_INPUT)
    set(in ${E_INPUT})
    set(deps ${E_INPUT})
  else()
    set(in -)
    set(deps)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ostrel_embed ${in} ${out} ${E_NAMESPACE} ${E_FUNCTION}
    DEPENDS ostrel_embed ${deps} ${E_DEPENDS}
    COMMENT "Embedding ${E_NAME}"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
