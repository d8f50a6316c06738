# Installs the reference MCP client into a folder of the build tree (ctest runs this once
# before the MCP tests). -DNPM=<npm> -DSOURCE=<this folder> -DDIR=<install folder>
file(MAKE_DIRECTORY ${DIR})
configure_file(${SOURCE}/package.json ${DIR}/package.json COPYONLY)
configure_file(${SOURCE}/client.mjs ${DIR}/client.mjs COPYONLY)
if(EXISTS ${DIR}/node_modules/@modelcontextprotocol/sdk/package.json AND EXISTS ${DIR}/installed.stamp)
  file(READ ${DIR}/installed.stamp stamp)
  file(READ ${DIR}/package.json wanted)
  if(stamp STREQUAL wanted)
    return()
  endif()
endif()
file(REMOVE ${DIR}/install-failed.txt)
# A registry out of reach must end this step well inside ctest's limit for it: npm tries
# once, gives each request a minute, and the whole install five.
execute_process(COMMAND ${NPM} install --no-audit --no-fund --loglevel=error --fetch-retries=0 --fetch-timeout=60000
                WORKING_DIRECTORY ${DIR} TIMEOUT 300
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  # A registry out of reach must not keep the other MCP tests from running: the client's
  # own test reads this file and says why it is skipped.
  file(WRITE ${DIR}/install-failed.txt "npm install failed (${result}):\n${output}")
  message(WARNING "npm install of the MCP client failed (${result}):\n${output}")
  return()
endif()
file(READ ${DIR}/package.json wanted)
file(WRITE ${DIR}/installed.stamp "${wanted}")
