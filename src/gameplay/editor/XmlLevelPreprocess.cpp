/*
 * Fills a piece id into the image path pattern.
 */
#include "gameplay/editor/XmlLevelPreprocess.h"

std::string XmlLevelPreprocess::PieceImagePath(const std::string& pieceId) const {
    std::string path = pieceImagePattern;
    const std::string marker = "{0}";
    // Resuming after the inserted id keeps an id containing "{0}" from being replaced endlessly.
    for (size_t at = path.find(marker); at != std::string::npos;
         at = path.find(marker, at + pieceId.size()))
        path.replace(at, marker.size(), pieceId);
    return path;
}
