# The sound clips qv-sfxgen writes (see Clips.cpp), and where: included by the
# generator's rule and by the packaging that takes them in.
set(BASTION_GENERATED_CONTENT ${PROJECT_BINARY_DIR}/generated/content)
set(BASTION_GENERATED_CLIPS Fight Click Music Win Lose Gate TrapHit)
list(TRANSFORM BASTION_GENERATED_CLIPS PREPEND ${BASTION_GENERATED_CONTENT}/audio/)
list(TRANSFORM BASTION_GENERATED_CLIPS APPEND .wav)
