# A binary file of data that the program ships (a model, a table of
# counts), made into a C++ array at build time by embed_binary.cmake:
# OUTPUT_VARIABLE names the source to compile, NAME the array.
function(letterfreq_embed_data OUTPUT_VARIABLE INPUT NAME)
  get_filename_component(stem ${INPUT} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}_data.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed_binary.cmake)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${INPUT} -DOUTPUT=${source} -DNAME=${NAME} -P ${script}
    DEPENDS ${INPUT} ${script}
    COMMENT "Embedding ${stem}")
  set(${OUTPUT_VARIABLE} ${source} PARENT_SCOPE)
endfunction()
