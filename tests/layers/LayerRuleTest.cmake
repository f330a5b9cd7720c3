# A wrong-way include in a scratch tree fails the layer check with a message
# naming the rule; the same tree without it passes.
#   cmake -DCHECK=<CheckLayers.cmake> -DSCRATCH=<folder> -P LayerRuleTest.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(WRITE ${SCRATCH}/platform/core/Good.h "#pragma once\n#include \"platform/core/Object.h\"\n#include <vector>\n")
file(WRITE ${SCRATCH}/framework/log/Fine.cpp "#include \"platform/core/Good.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${CHECK} RESULT_VARIABLE clean ERROR_VARIABLE out)
if(NOT clean EQUAL 0)
  message(FATAL_ERROR "a tree that keeps the rule was refused:\n${out}")
endif()

file(WRITE ${SCRATCH}/platform/core/Bad.cpp "#include \"framework/log/Log.h\"\n")
file(WRITE ${SCRATCH}/framework/net/Worse.h "  #  include \"game/battle/PlayerManager.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${CHECK} RESULT_VARIABLE broken ERROR_VARIABLE out)
if(broken EQUAL 0)
  message(FATAL_ERROR "wrong-way includes passed the layer check")
endif()
foreach(expected
    "platform/core/Bad.cpp includes framework/log/Log.h: platform/ may not include"
    "framework/net/Worse.h includes game/battle/PlayerManager.h: framework/ may not include")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the message does not say \"${expected}\":\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
