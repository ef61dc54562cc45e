# Makes the level editor's scratch content for the end-to-end scripts: every picture, sound and
# table of Resources, but no levels, so the scripts' level numbers never depend on the shipped ones.
#   cmake -DSOURCE=<Resources> -DDEST=<scratch>/Resources -P editor_scratch.cmake
file(REMOVE_RECURSE ${DEST})
file(COPY ${SOURCE}/ DESTINATION ${DEST} PATTERN TextFiles EXCLUDE)
file(MAKE_DIRECTORY ${DEST}/TextFiles/PatternFlip ${DEST}/TextFiles/Invert)
