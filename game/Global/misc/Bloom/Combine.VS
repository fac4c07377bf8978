// Bloom, combine pass: the full-screen quad. The quad's v runs up the screen while image
// rows run down, so v is turned over here.
struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 Tex : TEXCOORD0;
};

VS_OUTPUT Main(float3 Position : POSITION, float2 Tex : TEXCOORD0)
{
    VS_OUTPUT Out;
    Out.Position = float4(Position, 1.0);
    Out.Tex = float2(Tex.x, 1.0 - Tex.y);
    return Out;
}
