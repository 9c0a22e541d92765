#include "convert/conversion.h"

void ReadHelpLine(Conversion& conversion) {
  conversion.length =
      ReadLine(conversion.help, conversion.line, kHelpLineCapacity);
}

