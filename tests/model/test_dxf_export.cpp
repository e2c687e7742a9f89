// The DXF exporter on its own: the options come as plain values, no dialog and no application.
#include "C_DxfExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PastaTemporaria.h"

namespace {

const float NosTeste[2][3] = {{0, 0, 0}, {0, 300, 0}};

// A negative index asks for the number of nodes, 2 here; any other index fills the coordinates and
// returns 0. No upper bound is checked, so the caller must stay below that count.
std::int32_t Nos(void*, std::int32_t i, float* x, float* y, float* z) {
    if (i < 0) return 2;
    *x = NosTeste[i][0], *y = NosTeste[i][1], *z = NosTeste[i][2];
    return 0;
}

std::int32_t Barras(void*, std::int32_t i, std::int32_t* a, std::int32_t* b) {
    if (i < 0) return 1;
    *a = 0, *b = 1;
    return 0;
}

// Binary mode keeps the \r\n pairs that the searches below look for; text mode on Windows would
// turn them into \n.
std::string Ler(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(DxfExportOpcoes, CadaOpcaoDaEstruturaMudaOArquivo) {
    const auto pasta = CriarPastaTemporaria("dxf_opcoes");
    const auto arquivo = pasta / "d.dxf";
    // Each call uses a new exporter on the same path, so no exporter state passes from one set of
    // options to the next.
    const auto exportar = [&](const S_OpcoesDxf& opcoes) {
        CDxfExport e;
        e.EnumerarNos = {&Nos, nullptr};
        e.EnumerarBarras = {&Barras, nullptr};
        EXPECT_EQ(e.Exportar(arquivo.string(), opcoes), 0) << e.Erro();
        return Ler(arquivo);
    };

    std::string s = exportar({.Layers = false, .AlturaTexto = 3.5f});
    EXPECT_NE(s.find(" 0\r\nLINE\r\n 8\r\nBarras\r\n"), std::string::npos);
    EXPECT_EQ(s.find("TEXT"), std::string::npos);
    EXPECT_EQ(s.find("TABLE\r\n"), std::string::npos);

    s = exportar({.Layers = true, .Nos = true, .Barras = true, .AlturaTexto = 3.5f});
    EXPECT_NE(s.find("  2\r\nLAYER\r\n  0\r\nLAYER\r\n  2\r\nNós\r\n"), std::string::npos);
    EXPECT_NE(s.find(" 0\r\nLINE\r\n 8\r\n0\r\n"), std::string::npos); // no host: layer "0"
    EXPECT_NE(s.find(" 40\r\n3.500000\r\n  1\r\n1\r\n"), std::string::npos);
    EXPECT_NE(s.find("  8\r\nNós\r\n"), std::string::npos);

    // Only the node and bar callbacks are set, so nothing else describes the bar, and its label is
    // expected as a question mark and a space.
    s = exportar({.Layers = false, .Perc = true, .AlturaTexto = 3.5f});
    EXPECT_NE(s.find("  1\r\n? \r\n"), std::string::npos);
    std::filesystem::remove_all(pasta);
}
