/* A host of the orvu plug-in in plain C11: loads the module by path, lists
 * its instance titles, checks a volume file, lists its support files,
 * extracts the metadata, builds the generic pushbroom parameters, prints
 * the orbit samples and releases everything it was handed.
 *
 * Usage: orvu_c_host [PLUGIN] VOLUME
 * Exit status: 0 done, 1 the dataset was refused or a report came back,
 * 2 the plug-in could not be loaded or the arguments are wrong. */
#include <dlfcn.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <orvu/host_core.h>
#include <orvu/orbit_math.h>
#include <orvu/orvu.h>

/* The nine exports, resolved by name. */
typedef struct Plugin {
    void* handle;
    int32_t (*titleListGet)(uint32_t*, char16_t***);
    int32_t (*isFileValid)(const char16_t*, const char16_t*, int32_t*);
    NameList* (*identifySupportFiles)(const char16_t*, const char16_t*, int32_t*);
    SensorMetaData* (*extractSensorMetaData)(const OrvuDataset*, void*, HostError**);
    void (*freeSensorMetaData)(SensorMetaData*);
    GenericPushbroomParams* (*extractGenericParams)(const SensorMetaData*, GenericPushbroomParams*,
                                                    void*, int32_t*, void**, HostError**);
} Plugin;

/* dlsym hands out an object pointer; POSIX guarantees it converts to a
 * function pointer, which ISO C spells as a copy of the bytes. */
static int Resolve(void* handle, const char* name, void* slot, size_t size) {
    void* symbol = dlsym(handle, name);
    if (symbol == NULL) {
        fprintf(stderr, "orvu_c_host: the plug-in lacks %s\n", name);
        return 0;
    }
    memcpy(slot, &symbol, size);
    return 1;
}

static int LoadPlugin(const char* path, Plugin* p) {
    memset(p, 0, sizeof *p);
    p->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (p->handle == NULL) {
        fprintf(stderr, "orvu_c_host: cannot load %s: %s\n", path, dlerror());
        return 0;
    }
    int ok = 1;
    ok &= Resolve(p->handle, "orvuInstanceTitleListGet", &p->titleListGet, sizeof p->titleListGet);
    ok &= Resolve(p->handle, "orvuIsFileValid", &p->isFileValid, sizeof p->isFileValid);
    ok &= Resolve(p->handle, "orvuIdentifySupportFiles", &p->identifySupportFiles,
                  sizeof p->identifySupportFiles);
    ok &= Resolve(p->handle, "orvuExtractSensorMetaData", &p->extractSensorMetaData,
                  sizeof p->extractSensorMetaData);
    ok &= Resolve(p->handle, "orvuFreeSensorMetaData", &p->freeSensorMetaData,
                  sizeof p->freeSensorMetaData);
    ok &= Resolve(p->handle, "orvuExtractGenericParams", &p->extractGenericParams,
                  sizeof p->extractGenericParams);
    if (!ok) dlclose(p->handle);
    return ok;
}

/* The number of continuation bytes after a UTF-8 lead byte; -1 when the
 * byte cannot lead a sequence. */
static int ContinuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead < 0xE0) return 1;
    if (lead >= 0xE0 && lead < 0xF0) return 2;
    if (lead >= 0xF0 && lead < 0xF5) return 3;
    return -1;
}

/* UTF-8 to a new zero-terminated wide text (UTF-16) from the host heap;
 * null on a malformed sequence or exhausted memory. */
static char16_t* WideFromUtf8(const char* text) {
    const size_t length = strlen(text);
    char16_t* wide = HostAlloc(length + 1, sizeof(char16_t));
    if (wide == NULL) return NULL;
    size_t out = 0;
    for (size_t i = 0; i < length;) {
        const unsigned char lead = (unsigned char)text[i];
        const int extra = ContinuationCount(lead);
        if (extra < 0 || i + (size_t)extra >= length) break;
        uint32_t code = extra == 0 ? lead : (uint32_t)(lead & (0x3F >> extra));
        int k = 1;
        for (; k <= extra && ((unsigned char)text[i + k] & 0xC0) == 0x80; ++k) {
            code = (code << 6) | ((unsigned char)text[i + k] & 0x3F);
        }
        if (k <= extra || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) break;
        i += (size_t)extra + 1;
        if (code >= 0x10000) {
            wide[out++] = (char16_t)(0xD800 + ((code - 0x10000) >> 10));
            wide[out++] = (char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide[out++] = (char16_t)code;
        }
        if (i == length) return wide;
    }
    if (length == 0) return wide;
    HostFree(wide);
    return NULL;
}

/* Prints a wide text as UTF-8 (unpaired surrogates as U+FFFD). */
static void PrintWide(const char16_t* text) {
    for (; text != NULL && *text != 0; ++text) {
        uint32_t code = *text;
        if (code >= 0xD800 && code < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t)(text[1] - 0xDC00);
            ++text;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            putchar((int)code);
        } else if (code < 0x800) {
            putchar((int)(0xC0 | (code >> 6)));
            putchar((int)(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            putchar((int)(0xE0 | (code >> 12)));
            putchar((int)(0x80 | ((code >> 6) & 0x3F)));
            putchar((int)(0x80 | (code & 0x3F)));
        } else {
            putchar((int)(0xF0 | (code >> 18)));
            putchar((int)(0x80 | ((code >> 12) & 0x3F)));
            putchar((int)(0x80 | ((code >> 6) & 0x3F)));
            putchar((int)(0x80 | (code & 0x3F)));
        }
    }
}

/* Prints a report chain, then releases it. */
static void ShowReport(HostError** report) {
    for (const HostError* link = *report; link != NULL; link = link->cause) {
        fputs(link == *report ? "report: " : "  cause: ", stdout);
        PrintWide(link->operation);
        printf(" %" PRId32 ": ", link->location);
        PrintWide(link->message);
        putchar('\n');
    }
    ErrorDispose(report);
}

static void ListTitles(const Plugin* p) {
    uint32_t count = 0;
    char16_t** titles = NULL;
    p->titleListGet(&count, &titles);
    for (uint32_t i = 0; titles != NULL && i < count; ++i) {
        printf("title %" PRIu32 ": ", i);
        PrintWide(titles[i]);
        putchar('\n');
        HostFree(titles[i]);
    }
    HostFree(titles);
}

/* The support files (VOL, LED, TRL, SUP); the SUP path is kept for the
 * dataset record. */
static char16_t* ListSupportFiles(const Plugin* p, const char16_t* volume) {
    int32_t flag = 0;
    NameList* list = p->identifySupportFiles(volume, NULL, &flag);
    char16_t* supplement = NULL;
    for (int32_t i = 0; list != NULL && i < list->count; ++i) {
        fputs("support: ", stdout);
        PrintWide(list->names[i]);
        putchar('\n');
    }
    if (list != NULL && list->count == 4) supplement = WideDup(list->names[3]);
    HostError* ignored = NULL;
    NameListFree(list, &ignored);
    ErrorDispose(&ignored);
    return supplement;
}

static void PrintSamples(const GenericPushbroomParams* params) {
    printf("rows %" PRId32 ", columns %" PRId32 ", line interval %.9g s, samples %" PRId32 "\n",
           params->numRows, params->numColumns, params->scanLineInterval, params->sampleCount);
    for (int32_t i = 0; params->samples != NULL && i < params->sampleCount; ++i) {
        const OrbitSample* s = &params->samples[i];
        printf("sample %3" PRId32 ": t %9.3f  x %.3f y %.3f z %.3f", i, s->time, s->x, s->y, s->z);
        printf("  omega %.9f phi %.9f kappa %.9f\n", s->omega, s->phi, s->kappa);
    }
}

/* Extraction and the model; everything handed out is released here. */
static int ExtractAndPrint(const Plugin* p, char16_t* volume, char16_t* supplement) {
    OrvuFileNames names = {volume, NULL, NULL, supplement};
    OrvuDataset dataset = {NULL, &names};
    HostError* report = NULL;
    SensorMetaData* metadata = p->extractSensorMetaData(&dataset, NULL, &report);
    if (report != NULL) {
        ShowReport(&report);
        p->freeSensorMetaData(metadata);
        return 1;
    }
    fputs("sensor: ", stdout);
    PrintWide(metadata->sensorTypeName);
    fputs(", scene ", stdout);
    PrintWide(metadata->scene->sceneId);
    putchar('\n');
    int32_t hostInt = 0;
    void* hostPointer = NULL;
    GenericPushbroomParams* params =
        p->extractGenericParams(metadata, NULL, NULL, &hostInt, &hostPointer, &report);
    p->freeSensorMetaData(metadata); /* the parameters do not point into it */
    const int failed = report != NULL || params == NULL;
    if (report != NULL) ShowReport(&report);
    if (params != NULL) PrintSamples(params);
    ReleaseGenericParams(params);
    return failed;
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: orvu_c_host [PLUGIN] VOLUME\n");
        return 2;
    }
    const char* pluginPath = argc == 3 ? argv[1] : ORVU_DEFAULT_PLUGIN;
    Plugin plugin;
    if (!LoadPlugin(pluginPath, &plugin)) return 2;
    ListTitles(&plugin);
    char16_t* volume = WideFromUtf8(argv[argc - 1]);
    int status = 1;
    int32_t flag = 0;
    if (volume == NULL) {
        fprintf(stderr, "orvu_c_host: the path is not UTF-8\n");
        status = 2;
    } else if (plugin.isFileValid(volume, NULL, &flag) != 1) {
        printf("not a valid volume file\n");
    } else {
        printf("valid volume file\n");
        char16_t* supplement = ListSupportFiles(&plugin, volume);
        status = ExtractAndPrint(&plugin, volume, supplement);
        HostFree(supplement);
    }
    HostFree(volume);
    dlclose(plugin.handle); /* after everything the module made is released */
    return status;
}
