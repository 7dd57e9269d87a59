#include "platform/linux/backend_entry_points.h"
#include "platform/linux/tesseract_text_recognizer.h"

quorvel::TextRecognizer* quorvel_make_text_recognizer(double pixelsPerPoint)
{
    return new quorvel::TesseractTextRecognizer(pixelsPerPoint);
}
