# Writes OUT, a C++ source defining NAME (in namespace NAMESPACE) as the text of IN.
# Run as: cmake -DIN=<file> -DOUT=<file.cpp> -DNAME=<identifier> -DNAMESPACE=<ns> -P EmbedText.cmake
file(READ ${IN} text)
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\nnamespace ${NAMESPACE} {\nextern const char ${NAME}[];\n"
                  "const char ${NAME}[] = R\"orvane_embedded(${text})orvane_embedded\";\n}  // namespace ${NAMESPACE}\n")
