#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the start-up windows and the about box, drawn by the program: a calm
// gradient with the product's name, so that no picture file has to lie beside the program.
QPixmap SplashPicture();
QPixmap LoginPicture();
QPixmap AboutPicture();
