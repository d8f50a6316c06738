#pragma once

class KXActionCanvasLabel
{
};
