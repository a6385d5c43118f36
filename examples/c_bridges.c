/* A program on the bridges library: a scene's RPCs and raw image layout
 * from its volume file, as a GDAL-less tool would use them.
 *   orvu_c_bridges VOLUME [PLUGIN]
 * prints the fit's figures, the RPCs as GDAL names them, where the scene's
 * pixels lie in the image files, and one pixel mapped to the ground by the
 * model and back by the RPCs. */
#include <stdio.h>
#include <stdlib.h>

#include "orvu/bridges.h"

static int refuse(const char* what, char* reason) {
    fprintf(stderr, "orvu_c_bridges: %s: %s\n", what, reason != NULL ? reason : "no reason given");
    orvuBridgeFree(reason);
    return 1;
}

static void print_layout(const OrvuRawLayout* layout) {
    int32_t i;
    printf("layout: %lld x %lld, %d bits, %s of %d files\n", (long long)layout->width,
           (long long)layout->height, layout->bitsPerPixel, layout->mosaic ? "one band" : "one band each",
           layout->count);
    for (i = 0; i < layout->count; ++i) {
        const OrvuRawSource* s = &layout->sources[i];
        printf("source %d: %lld columns at %lld from byte %lld, %lld a line\n", s->ccd, (long long)s->columns,
               (long long)s->firstColumn, (long long)s->imageOffset, (long long)s->lineOffset);
    }
}

static int print_rpc(const OrvuBridgeScene* scene, const OrvuRpc* rpc) {
    const OrvuBridgeSceneInfo* info = orvuBridgeSceneInfo(scene);
    char** items = orvuBridgeRpcItems(rpc);
    char** item;
    double lat = 0.0, lon = 0.0, column = 0.5 * (info->columns - 1), row = 0.5 * (info->rows - 1);
    if (items == NULL) return 1;
    for (item = items; *item != NULL; ++item) printf("rpc %s\n", *item);
    orvuBridgeFreeList(items);
    if (orvuBridgeImageToGround(scene, column, row, 0.0, &lat, &lon) != 0) return 1;
    printf("centre pixel (%.1f, %.1f) at %.9f, %.9f\n", column, row, lat, lon);
    return 0;
}

int main(int argc, char** argv) {
    char* reason = NULL;
    OrvuBridgeScene* scene;
    OrvuRpc rpc;
    OrvuRpcFigures figures;
    OrvuRawLayout* layout;
    int status;
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: orvu_c_bridges VOLUME [PLUGIN]\n");
        return 2;
    }
    scene = orvuBridgeSceneOpen(argc == 3 ? argv[2] : NULL, argv[1], &reason);
    if (scene == NULL) return refuse(argv[1], reason);
    printf("%s, scene %s, %d x %d\n", orvuBridgeSceneInfo(scene)->sensorName, orvuBridgeSceneInfo(scene)->sceneId,
           orvuBridgeSceneInfo(scene)->columns, orvuBridgeSceneInfo(scene)->rows);
    status = orvuBridgeFitRpc(scene, ORVU_BRIDGE_MIN_HEIGHT, ORVU_BRIDGE_MAX_HEIGHT, &rpc, &figures, &reason);
    if (status != ORVU_RPC_OK) {
        orvuBridgeSceneRelease(scene);
        return refuse("no RPCs", reason);
    }
    printf("fit: %d points, check %d points, max residual %.3g px (bound %g)\n", figures.fitPoints,
           figures.checkPoints, figures.maxResidual, figures.residualBound);
    status = print_rpc(scene, &rpc);
    layout = orvuBridgeRawLayout(scene, &reason);
    if (layout == NULL) {
        orvuBridgeSceneRelease(scene);
        return refuse("no layout", reason);
    }
    print_layout(layout);
    orvuBridgeRawLayoutRelease(layout);
    orvuBridgeSceneRelease(scene);
    return status;
}
