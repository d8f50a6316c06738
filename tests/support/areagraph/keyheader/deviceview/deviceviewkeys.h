#pragma once

class KXActionCanvasLabel;
