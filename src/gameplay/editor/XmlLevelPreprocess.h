#pragma once
// Where the authoring pipeline reads designs and writes processed levels, and the piece images
// it uses. The pipeline runs outside the game; the game only carries the record.

#include <memory>
#include <string>

class BarConfigAsset;

struct XmlLevelPreprocess {
    std::string designFolder = "Assets/_VemoKit/XmlDesign";
    std::string postProcessFolder = "Assets/_VemoKit/XmlDesignPostProcess";
    // "{0}" is the piece id.
    std::string pieceImagePattern = "Assets/_VemoKit/Art/Board/{0}.png";
    std::shared_ptr<BarConfigAsset> barConfigAsset;

    // The pattern with `pieceId` in place of "{0}".
    std::string PieceImagePath(const std::string& pieceId) const;
};
