#include "ui/FontWarmUp.h"

#ifdef TARVEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontWarmUp::FontWarmUp()
{
#ifdef TARVEL_FONTCONFIG
    // Fontconfig keeps the configuration it reads for the whole process, and Qt's own call then finds it read.
    m_reading = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp()
{
    finish();
}

void FontWarmUp::finish()
{
    if (m_reading.joinable())
        m_reading.join();
}
