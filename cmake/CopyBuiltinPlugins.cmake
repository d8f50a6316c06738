# Copies the built-in plug-in folders (when there are any) into the program's plug-ins folder.
if(EXISTS "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
endif()
