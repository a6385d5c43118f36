# Records the name of the sample dataset's volume file in SAMPLE_VOLUME.
file(GLOB volumes RELATIVE ${DIR} ${DIR}/VOL-*)
list(LENGTH volumes count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one volume file in ${DIR}, found ${count}")
endif()
file(WRITE ${DIR}/SAMPLE_VOLUME "${volumes}\n")
